@echo off
rem Starts the model viewer (here its stand-in Orbiter.exe) and returns at once.
rem Orbiter.exe is looked for in %ORBITER_EXE%, beside this file, then in the current folder.
set ORBITER=%ORBITER_EXE%
if "%ORBITER%"=="" set ORBITER=%~dp0Orbiter.exe
if not exist "%ORBITER%" set ORBITER=Orbiter.exe
start "Orbiter" "%ORBITER%" %*
