// With room for the source but not for its copy (QUORVATINE_WRITE_SPACE in
// the .env file), filecopy answers -3 and keeps the old target whole, and a
// new target is not left half-written.
h = filecreate("src.txt")
fileprintt h, "0123456789abcdef"
print fileclose(h)
h = filecreate("old.txt")
fileprintt h, "old"
print fileclose(h)
print filecopy("src.txt", "old.txt", 1), " ", filecopy("src.txt", "new.txt"), " ", filecopy("src.txt", "new.txt", 1)
h = fileopen("old.txt", 0)
print fileread(h, 100)
print fileclose(h), " ", fileexists("new.txt"), " ", fileslist()
