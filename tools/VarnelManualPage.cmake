# cmake -DVARNEL=PROGRAM -DOUTPUT=varnel.1 -P VarnelManualPage.cmake
# Writes varnel's manual page from what the program itself says, its general
# help and then each command's, so that the page and `varnel help` never
# disagree. The help's plain shape is read back: paragraphs, a heading line
# ending in ":", the rows of a list (a name, two spaces, its text) and the
# lines of an example.
cmake_minimum_required(VERSION 3.25)

function(run_varnel out)
  execute_process(COMMAND ${VARNEL} ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${VARNEL} ${ARGN} ended with ${status}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A line of text in roff: backslashes and minus signs kept as they are, and
# never read as a request.
function(roff_line out line)
  string(REPLACE "\\" "\\e" line "${line}")
  string(REPLACE "-" "\\-" line "${line}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" line "${line}")
  set(${out} "${line}\n" PARENT_SCOPE)
endfunction()

function(help_to_roff out text)
  # Semicolons would split the list of lines; they travel as \x01.
  string(ASCII 1 semicolon)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REGEX MATCHALL "[^\n]*\n" lines "${text}")
  set(roff "")
  set(kind paragraph)
  set(open FALSE)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "\n$" "" line "${line}")
    if(line STREQUAL "")
      set(open FALSE)
    elseif(line MATCHES "^usage: (.*)$")
      roff_line(line "${CMAKE_MATCH_1}")
      string(APPEND roff ".PP\n.nf\n.B ${line}")
      set(kind usage)
    elseif(kind STREQUAL "usage" AND line MATCHES "^       (.*)$")
      roff_line(line "${CMAKE_MATCH_1}")
      string(APPEND roff ".B ${line}")
    elseif(line MATCHES "^([a-z][a-z ]*):$")
      string(APPEND roff ".PP\n.B ${CMAKE_MATCH_1}:\n")
      set(kind rows)
      if(CMAKE_MATCH_1 STREQUAL "example")
        set(kind example)
      endif()
    elseif(kind STREQUAL "example" AND line MATCHES "^  (.*)$")
      roff_line(line "${CMAKE_MATCH_1}")
      string(APPEND roff ".IP\n.EX\n${line}.EE\n")
    elseif(kind STREQUAL "rows" AND line MATCHES "^  ([^ ]+( [^ ]+)*)  +(.*)$")
      roff_line(name "${CMAKE_MATCH_1}")
      roff_line(meaning "${CMAKE_MATCH_3}")
      string(APPEND roff ".TP\n.B ${name}${meaning}")
    elseif(kind STREQUAL "rows" AND line MATCHES "^   +(.*)$")
      roff_line(line "${CMAKE_MATCH_1}")
      string(APPEND roff "${line}")
    else()
      if(kind STREQUAL "usage")
        string(APPEND roff ".fi\n")
      endif()
      if(NOT open OR NOT kind STREQUAL "paragraph")
        string(APPEND roff ".PP\n")
      endif()
      roff_line(line "${line}")
      string(APPEND roff "${line}")
      set(kind paragraph)
      set(open TRUE)
    endif()
  endforeach()
  if(kind STREQUAL "usage")
    string(APPEND roff ".fi\n")
  endif()
  string(REPLACE "${semicolon}" ";" roff "${roff}")
  set(${out} "${roff}" PARENT_SCOPE)
endfunction()

run_varnel(version --version)
string(STRIP "${version}" version)
run_varnel(general --help)
# The commands are the rows of the "commands:" list.
string(REGEX MATCH "\ncommands:\n(  [^\n]*\n)*" rows "${general}")
string(REGEX MATCHALL "\n  [a-z]+" commands "${rows}")

# Its usage lines are the synopsis; the rest, the description.
string(REGEX MATCH "^usage: [^\n]*\n(       [^\n]*\n)*" usage "${general}")
string(LENGTH "${usage}" length)
string(SUBSTRING "${general}" ${length} -1 general)
help_to_roff(synopsis "${usage}")
help_to_roff(description "${general}")
set(page ".TH VARNEL 1 \"\" \"${version}\" \"User Commands\"
.SH NAME
varnel \\- build, check and read Varnel help files
.SH SYNOPSIS
${synopsis}.SH DESCRIPTION
${description}.SH COMMANDS
")
foreach(command IN LISTS commands)
  string(STRIP "${command}" command)
  run_varnel(help help ${command})
  help_to_roff(help "${help}")
  string(APPEND page ".SS ${command}\n${help}")
endforeach()
string(APPEND page ".SH SEE ALSO
.BR Brivex.exe (1),
.BR pellbrook (1)
")
file(WRITE ${OUTPUT} "${page}")
