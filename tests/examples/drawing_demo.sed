# Checks the layout once all is drawn: only the circle's and the sine curve's
# own colours (red, yellow, white) lie in the band they share, so no line of
# the fan runs over them.
$a\
stray = 0\
for y = 325 to 455\
for x = 15 to 405\
c = pixelclr(x, y)\
if c <> 15 and c <> 14 and c <> 4 then stray = stray + 1\
next\
next\
print "pixels of other shapes over the circle and the curve: ", stray
