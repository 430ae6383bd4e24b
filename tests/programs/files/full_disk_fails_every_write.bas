// With the disk all but full (QUORVATINE_WRITE_SPACE in the .env file), every
// write a program makes fails as soon as it cannot be done, and says so the
// way it reports any failed write: never as done.
onerror failed
h = filecreate("out.bin")
print "filewrite: ", filewrite(h, "0123456789abcdef")
print "filewriteb: ", filewriteb(h, 65)
print "filewrite number: ", filewrite(h, 7)
print "fileprintt"
fileprintt h, "a line"
print "fileprintb"
fileprintb h, 1.5
print "fileclose: ", fileclose(h)
dim a[3]
a[0] = 1
a[1] = 2.5
a[2] = "three"
print "mwrite"
mwrite a, "a.qva"
print "mtextfw"
mtextfw a, "a.txt"
print "writebmp"
writebmp "picture", 0, 0, 10, 10
print "writescr"
writescr "screen"
dim q[2, 2]
print "mwritebmp"
mwritebmp q, "array"
print "pictures made: ", fileexists("picture.bmp") + fileexists("screen.bmp") + fileexists("array.bmp")
h = fileopen("out.bin", 0)
print "kept: ", fileread(h, 100)
end
failed:
geterror n, t
print "  error ", n, " ", t
onerror failed
return
