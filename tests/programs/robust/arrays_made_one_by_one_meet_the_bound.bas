// Three arrays of 150 MB made one after another in a run's first statements,
// each within the run's memory bound (420 MiB here) but not all together:
// the third is refused with error 73 although none is filled yet.
dim a[4080, 4080]
dim b[4080, 4080]
dim c[4080, 4080]
print "made"
mconstant a, 1
mconstant b, 1
mconstant c, 1
print "filled"
// (Without the memory bound its test gives it, it takes gigabytes: fuzz/seeds.sh leaves it out.)
