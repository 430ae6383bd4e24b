' One statement each, timed in ms: a memo filled with a line of 1,000,000
' characters without a blank, by its initial text, by its whole text and by
' a new line, then laid out again narrower and with the wrap turned back on.
t = srepeat("ab", 500000)
s = timer()
addmemo "A", 10, 10, 300, 200, t
print "initial text ", timer() - s
s = timer()
addmemo "B", 320, 10, 300, 200
setmemotext "B", t
print "whole text ", timer() - s
s = timer()
addmemo "C", 10, 220, 300, 200, "x"
addmemoline "C", t
print "new line ", timer() - s
s = timer()
setmemodim "B", -1, -1, 40, -1
print "narrowed ", timer() - s
wrapmemo "C", 0
s = timer()
wrapmemo "C", 1
print "wrap on again ", timer() - s
s = timer()
u = getmemotext("A")
v = getmemoline("A", 1)
print "read back ", timer() - s
