// Eight texts of 20 MB passed to a sub are bound to its parameters, not
// copied: the run stays within its memory bound (300 MiB here) through the
// loop in the sub, long enough for the ticker to sample the memory, where
// copies would have held the texts twice.
call f(srepeat("a", 20000000), srepeat("b", 20000000), srepeat("c", 20000000), srepeat("d", 20000000), srepeat("e", 20000000), srepeat("f", 20000000), srepeat("g", 20000000), srepeat("h", 20000000))
print "done"
end
sub f(p1, p2, p3, p4, p5, p6, p7, p8)
for i = 1 to 500000
next
print length(p1) + length(p8)
return 0
// (Without the memory bound its test gives it, it takes gigabytes: fuzz/seeds.sh leaves it out.)
