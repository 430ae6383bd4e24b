// In a folder that everyone may write and that keeps each user's names his
// own (mode 1777, as /tmp), uid 1000 has put a link to the user's own file
// and a file of his own that anyone may write (making them his needs root,
// as the suite runs). Whatever the machine's settings, the whole-file
// writers refuse both as a plain open refuses them where Linux guards such
// folders: filecopy answers -2, mwrite and mtextfw fail, and both files keep
// their bytes. The user's own link there is still written through.
onerror failed
h = filecreate("src.txt")
fileprintt h, "new bytes"
print fileclose(h)
h = filecreate("precious.txt")
fileprintt h, "precious"
print fileclose(h)
print spawn("mkdir", "-m 1777 shared", 0)
print spawn("ln", "-s ../precious.txt shared/report.txt", 0), " ", spawn("chown", "-h 1000 shared/report.txt", 0)
h = filecreate("shared/his.txt")
fileprintt h, "his"
print fileclose(h)
print spawn("chmod", "666 shared/his.txt", 0), " ", spawn("chown", "1000 shared/his.txt", 0)
print filecopy("src.txt", "shared/report.txt", 1), " ", filecopy("src.txt", "shared/his.txt", 1)
dim a[1]
a[0] = "the user's text"
print "mwrite"
mwrite a, "shared/report.txt"
print "mtextfw"
mtextfw a, "shared/his.txt"
h = fileopen("precious.txt", 0)
print fileread(h, 100)
print fileclose(h)
h = fileopen("shared/his.txt", 0)
print fileread(h, 100)
print fileclose(h)
print spawn("ln", "-s ../src.txt shared/mine.txt", 0), " ", filecopy("precious.txt", "shared/mine.txt", 1)
h = fileopen("src.txt", 0)
print fileread(h, 100)
print fileclose(h), " ", spawn("test", "-L shared/report.txt", 0), " ", spawn("test", "-L shared/mine.txt", 0)
end
failed:
geterror n, t
print "  error ", n, " ", t
onerror failed
return
