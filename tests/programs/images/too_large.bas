' Results beyond the picture bound (32767 a side, 2^26 pixels) are refused
' with error 87 and change neither the files nor the clipboard.
dim p[2, 3]
mwritebmp p, "images-small"
mwritebmp p
onerror refused
resizebmp "images-small", 40000, 2, "images-small"
onerror refused
resizebmp "images-small", 10000, 10000, "-1"
onerror refused
cbfitbmp "images-small", 32768, 1
sizebmp "images-small", w, h
print "file ", w, "x", h
sizecb w, h
print "clipboard ", w, "x", h
end
refused:
geterror n
print "refused ", n
return
