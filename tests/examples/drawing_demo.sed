# Checks the layout once all is drawn: only the circle's and the sine curve's
# own colours (red, yellow, white) lie in the band they share, so no line of
# the fan runs over them; and the red overlay text stays inside its grey box,
# whose right edge is found along its top row.
$a\
stray = 0\
for y = 325 to 455\
for x = 15 to 405\
c = pixelclr(x, y)\
if c <> 15 and c <> 14 and c <> 4 then stray = stray + 1\
next\
next\
print "pixels of other shapes over the circle and the curve: ", stray\
greyend = 300\
while pixelclr(greyend + 1, 472) = 7\
greyend = greyend + 1\
wend\
outside = 0\
for y = 470 to 530\
for x = greyend + 1 to 799\
if pixelclr(x, y) = 4 then outside = outside + 1\
next\
next\
print "overlay text pixels outside its grey box: ", outside
