# Marks the examples of serigen --help as preformatted in the manual page
# that help2man makes: an indented block that holds an answer file or a
# command line keeps its lines as they stand.
/^\.IP$/ { print; pending = 1; next }
pending && (/^# serigen/ || /^serigen /) { print ".nf"; inblock = 1 }
{ pending = 0 }
inblock && /^\./ { print ".fi"; inblock = 0 }
{ print }
END { if (inblock) print ".fi" }
