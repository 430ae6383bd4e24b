// Three rounds of a 64-million-element matrix, filled, in a run's first
// statements: the first array's store alone passes the run's memory bound
// (256 MiB here), so the run ends with error 73 where it asks for it, before
// the ticker first samples the memory.
print "start"
dim a[8000, 8000]
mconstant a, 1
dim a[8000, 8000]
mconstant a, 1
dim a[8000, 8000]
mconstant a, 1
print "end"
// (Without the memory bound its test gives it, it takes gigabytes: fuzz/seeds.sh leaves it out.)
