// filecopy with overwrite writes through a symbolic link, as a plain write
// does, and refuses one that leads nowhere rather than make a file there.
h = filecreate("src.txt")
fileprintt h, "new bytes"
print fileclose(h)
h = filecreate("target.txt")
fileprintt h, "old"
print fileclose(h)
print spawn("ln", "-s target.txt link.txt", 0), " ", spawn("ln", "-s gone.txt dangling.txt", 0)
print filecopy("src.txt", "link.txt", 1), " ", filecopy("src.txt", "dangling.txt", 1)
h = fileopen("target.txt", 0)
print fileread(h, 100)
print fileclose(h), " ", fileexists("gone.txt"), " ", spawn("test", "-L link.txt", 0), " ", spawn("test", "-L dangling.txt", 0)
