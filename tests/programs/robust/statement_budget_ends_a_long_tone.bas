// Each millisecond of a wait counts as a statement, so a budget ends a tone
// that would sound for 27 hours as it ends an endless loop.
print "sounding"
sound 440, 100000000, 0
print "never"
