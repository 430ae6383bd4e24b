// The array-drawing statements and the pen and brush a program set before
// them: geplotsurfaces fills each face in its own colour and then puts the
// pen and brush back; mgraphpaper sets the pen to width 1 and leaves it so.
clearscr 15
setcolor 0, 14
linewidth 3
dim v[3, 5]
v[0, 3] = 100
v[0, 4] = 100
v[1, 3] = 200
v[1, 4] = 100
v[2, 3] = 100
v[2, 4] = 200
dim f[1, 5]
f[0, 0] = 4
f[0, 1] = 1
f[0, 2] = 0
f[0, 3] = 1
f[0, 4] = 2
geplotsurfaces v, f, 1, 0, 1, 0
getcolor p, b
getlinewidth w
print "after the surfaces: pen ", p, ", brush ", b, ", width ", w
print "the face: ", pixelclr(120, 120)
// A shape drawn next with the brush in force is filled with the program's brush.
rectangle 300, 300, 320, 320, 0, -1
print "a shape drawn next: ", pixelclr(310, 310)

dim g[19]
g[0] = 400
g[1] = 20
g[2] = 100
g[3] = 100
mgraphpaper g
getcolor p, b
getlinewidth w
print "after the graph paper: pen ", p, ", brush ", b, ", width ", w
