# A small Sphinx project with what real ones have: nested contents, index
# entries on several pages, cross references, a table, code, and text
# outside ASCII, which the HTML Help builder writes in Windows-1252.
project = 'Café Notes'
author = 'Notes developers'
copyright = '2026, Notes developers'
language = 'en'
# Debian's package of the HTML Help builder declares no entry point: named here, it is found.
extensions = ['sphinxcontrib.htmlhelp']
html_theme = 'basic'
qthelp_basename = 'CafeNotes'
htmlhelp_basename = 'CafeNotes'
