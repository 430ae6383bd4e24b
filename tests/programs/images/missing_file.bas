print "before"
readbmp "images-no-such-file"
print "never"
