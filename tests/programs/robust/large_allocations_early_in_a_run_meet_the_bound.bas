// Large allocations early in a run, before the ticker first samples the
// memory, meet the run's bound (256 MiB here) as they are asked for: an
// array's store, a text in every element, a matrix product, a copy of a long
// text and a picture each fail (a picture with error 87, the others with
// error 73), and a handler that carries on cannot make the run take more.
onerror refused
dim a[8000, 8000]
mconstant a, 1
dim t[3000, 1000]
mconstant t, "a text of forty characters, give or take"
dim m[6000, 2]
dim n[2, 6000]
mconstant m, 1.5
mconstant n, 2
mmultiply m, n, p
s = srepeat("x", 130000000)
call f(s, s)
dim q[2, 3]
mwritebmp q, "small"
resizebmp "small", 8000, 8000, "large"
print "end"
end
refused:
geterror n, t, l
print "refused ", n, " in line ", l
onerror refused
return
sub f(p1, p2)
print "not reached"
return 0
// (Without the memory bound its test gives it, it takes gigabytes: fuzz/seeds.sh leaves it out.)
