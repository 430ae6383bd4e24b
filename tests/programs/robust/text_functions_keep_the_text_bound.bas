// A text function whose result would pass the bound of every text (256 MiB)
// gives its failure value, as when it checks the bound itself. The text is a
// little over half the bound: twice its length passes the bound.
// (Its texts take a sanitized build seconds: fuzz/seeds.sh leaves it out.)
a = spaces(135000000)
print insert(a, a, 1)
print replace(a, a, 134000000)
print length(insert(a, "x", 1)); " "; length(replace(a, "xy", 135000000))
