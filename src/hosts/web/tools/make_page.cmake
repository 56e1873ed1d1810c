# Writes the page: index.html with the title picture (title.svg) in place of
# its marker, so that the picture paints with the page's first bytes.
file(READ ${PAGE} page)
file(READ ${PICTURE} picture)
string(REPLACE "<!-- title picture -->" "${picture}" page "${page}")
file(WRITE ${OUT} "${page}")
