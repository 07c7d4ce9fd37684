# Writes serigen.ps1, the PowerShell completion script, from the output of
# a serigen that runs here, with the CR LF line ends of a Windows text file:
#   cmake -DSERIGEN=<serigen> -DOUTPUT=serigen.ps1 -P powershell-completion.cmake
execute_process(COMMAND "${SERIGEN}" --completions powershell
                OUTPUT_VARIABLE text ERROR_VARIABLE error RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR text STREQUAL "")
  string(STRIP "${error}" error)
  message(FATAL_ERROR "serigen.ps1 cannot be made: ${SERIGEN} --completions powershell failed (status ${status}) ${error}")
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
