print filecopy("large.bin", "linked.bin", 1)
