# The lines ctest prints for each test, each within 80 columns, so that a
# test run reads in an 80-column terminal:
#   "  12/268 Test  #79: NAME .......   Passed    0.46 sec"
# becomes " 12/268 Passed  0.46s  NAME", and "Start 79: NAME" stays as it is. A name too long for what is left of the line loses its middle, so
# that the start (the suite) and the end (the case) both show. Every other
# line passes unchanged; each line is written as soon as it is read.

function fit(prefix, name,    room, head, tail) {
  room = 80 - length(prefix)
  if (length(name) > room) {
    head = int((room - 3) / 2)
    tail = room - 3 - head
    name = substr(name, 1, head) "..." substr(name, length(name) - tail + 1)
  }
  return prefix name
}

match($0, /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /) {
  split(substr($0, 1, RLENGTH), head, " ")
  rest = substr($0, RLENGTH + 1)
  name = rest
  sub(/ .*/, "", name)
  outcome = substr(rest, length(name) + 1)
  sub(/^ \.* */, "", outcome)
  seconds = ""
  if (match(outcome, / +[0-9.]+ sec$/)) {
    seconds = substr(outcome, RSTART, RLENGTH)
    outcome = substr(outcome, 1, RSTART - 1)
    sub(/^ +/, "", seconds)
    sub(/ sec$/, "s", seconds)
  }
  print fit(sprintf("%7s %-6s %6s  ", head[1], outcome, seconds), name)
  fflush()
  next
}

match($0, /^ +Start +[0-9]+: /) {
  print fit(substr($0, 1, RLENGTH), substr($0, RLENGTH + 1))
  fflush()
  next
}

{
  print
  fflush()
}
