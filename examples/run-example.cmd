@echo off
rem Runs serigen on a shipped example in a fresh working directory with an
rem empty event directory, then shows what it wrote. Unzipped, it runs the
rem serigen.exe of the folder above this examples folder; elsewhere the
rem serigen.exe on the PATH.
rem   examples\run-example.cmd [examples\gr10k_monthly.answers | examples\gr10k_monthly.toml]
rem Answer lines go to standard input; an answer file (.toml) is given with
rem --config and --yes. The working directory is kept and named at the end.
setlocal
set "here=%~dp0"
set "example=%here%gr10k_monthly.answers"
if not "%~1"=="" set "example=%~f1"
if not exist "%example%" (
  echo run-example.cmd: there is no example %example%
  exit /b 2
)
set "serigen=%here%..\serigen.exe"
if not exist "%serigen%" for %%p in (serigen.exe) do set "serigen=%%~$PATH:p"
if "%serigen%"=="" (
  echo run-example.cmd: no serigen.exe in the folder above the examples or on the PATH
  exit /b 2
)
:fresh
set "work=%TEMP%\serigen-example.%RANDOM%"
if exist "%work%" goto fresh
mkdir "%work%\event"
if not exist "%work%\event\" exit /b 2
echo == running serigen in %work%
for %%f in ("%example%") do set "kind=%%~xf"
pushd "%work%"
if /i "%kind%"==".toml" (
  "%serigen%" --config "%example%" --yes < nul
) else (
  "%serigen%" < "%example%"
)
set status=%ERRORLEVEL%
echo == exit status %status%; the working directory now holds:
dir /s /a-d /o:n
if exist "event\events_to_follow.txt" (
  echo == event\events_to_follow.txt:
  type "event\events_to_follow.txt"
)
popd
echo == the working directory is kept: %work% (remove it with: rmdir /s /q "%work%")
exit /b %status%
