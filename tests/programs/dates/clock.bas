// The delay is timed from both sides; the upper bound leaves room for a
// sanitized build on a machine busy with other tests.
t1 = timer()
delay 120
t2 = timer()
print t2 - t1 >= 100
print t2 - t1 < 5000
n = now()
print n > dateval(2024, 1, 1)
print length(time()) = 8
print left(date(), 2) = "20"
print datetimeval(date()) <= n
