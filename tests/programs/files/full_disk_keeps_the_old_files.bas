// A write that meets a full disk leaves the file it was to replace as it was:
// the old array file and lines file still read back whole after mwrite and
// mtextfw failed over them. The disk (QUORVATINE_WRITE_SPACE in the .env file)
// has room for the first two files; a filler takes the rest.
onerror failed
dim a[3]
a[0] = 1
a[1] = 2.5
a[2] = "three"
mwrite a, "a.qva"
mtextfw a, "a.txt"
h = filecreate("filler.bin")
while filewriteb(h, 65) = 1
wend
print "filler: ", filesize(h), " closed: ", fileclose(h)
dim b[4]
b[0] = "new"
b[3] = 4
print "mwrite"
mwrite b, "a.qva"
print "mtextfw"
mtextfw b, "a.txt"
print "mread"
mread c, "a.qva"
print c[0], " ", c[1], " ", c[2]
print "mtextfr"
mtextfr d, "a.txt"
print d[0], " ", d[1], " ", d[2]
end
failed:
geterror n, t
print "  error ", n, " ", t
onerror failed
return
