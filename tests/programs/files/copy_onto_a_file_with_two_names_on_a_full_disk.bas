// A target with a second name is changed in place, its old bytes copied
// aside first so that a failure can put them back. With room on the disk
// (QUORVATINE_WRITE_SPACE in the .env file) for the new bytes but not for a
// copy of the old ones, filecopy answers -3 before the target changed, and
// both names still read the old bytes.
h = filecreate("src.txt")
fileprintt h, "new bytes"
print fileclose(h)
h = filecreate("old.txt")
fileprintt h, "the old bytes of a file with two names"
print fileclose(h)
print spawn("ln", "old.txt second.txt", 0)
print filecopy("src.txt", "second.txt", 1)
h = fileopen("old.txt", 0)
print fileread(h, 100)
print fileclose(h), " ", fileslist()
