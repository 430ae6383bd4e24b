# Plays the user: a new name, another colour and size, a click on Draw; then a
# name too long for the card at the largest size, whose greeting must keep off
# the strip inside the card's right edge; then Quit.
s/^while quit = 0$/setedit "Name", "Ada"\nsetlistbox "Colour", 3\nsetsliderpos "Size", 40\ndelay 50\nx = lastbutton()\ngosub DrawCard\nprint "cards drawn: ", cards\nsetedit "Name", "Bartholomew Fitzwilliam Montgomery-Smythe"\nsetsliderpos "Size", 60\ndelay 50\ngosub DrawCard\nink = 0\nfor x = 761 to 778\nfor y = 200 to 380\nif pixelclr(x, y) <> 15 then ink = ink + 1\nnext\nnext\nprint "ink in the card's right margin: ", ink\nquit = 1\nwhile quit = 0/
