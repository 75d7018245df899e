; Installer of ZelmoDesktop for Windows (x64, per machine).
;
;   makensis -DSTAGING=<folder filled by cmake --install> -DVERSION=<project version>
;            [-DCHANNEL=dev] [-DOUTDIR=<folder>] [-DSIGN_COMMAND=<command>] zelmo-desktop.nsi
;
; The output is named the way the update feed names installers: <version>.exe for the release
; channel, <version>_dev.exe for the test channel (CHANNEL=dev). SIGN_COMMAND, when given, is
; run with the path of the uninstaller before it is packed, so the uninstaller is signed too;
; the installer itself is signed afterwards (sign.ps1).

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!ifndef STAGING
  !error "STAGING is required: the folder that cmake --install filled"
!endif
!ifndef VERSION
  !error "VERSION is required: the project version, e.g. 1.4.2"
!endif
!ifndef OUTDIR
  !define OUTDIR "."
!endif
!ifndef CHANNEL
  !define CHANNEL "release"
!endif

; The licence and the third-party notices travel with the program (cmake --install puts them at
; the top of the staging folder).
!if ! /FileExists "${STAGING}\LICENSE.txt"
  !error "${STAGING}\LICENSE.txt is missing: stage with cmake --install"
!endif
!if ! /FileExists "${STAGING}\NOTICES.txt"
  !error "${STAGING}\NOTICES.txt is missing: the build makes it from the vcpkg tree (packaging/notices.cmake)"
!endif

!if "${CHANNEL}" == "release"
  !define OUTFILE_NAME "${VERSION}.exe"
!else if "${CHANNEL}" == "dev"
  !define OUTFILE_NAME "${VERSION}_dev.exe"
!else
  !error "CHANNEL must be release or dev"
!endif

!define PRODUCT "ZelmoDesktop"
!define PUBLISHER "Zelmo"
!define EXE "zelmo-desktop.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT}"
!define INSTDIR_KEY "Software\${PUBLISHER}\${PRODUCT}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"

Name "${PRODUCT}"
OutFile "${OUTDIR}\${OUTFILE_NAME}"
InstallDir "$PROGRAMFILES64\${PUBLISHER}\${PRODUCT}"
InstallDirRegKey HKLM "${INSTDIR_KEY}" "InstallDir"
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${PUBLISHER}"

!ifdef SIGN_COMMAND
  !uninstfinalize '${SIGN_COMMAND} "%1"' = 0
!endif

!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION LaunchAsUser
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "Croatian"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${PRODUCT} needs a 64-bit Windows."
    Abort
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

; The installer runs elevated; Explorer starts the program as the signed-in user instead.
Function LaunchAsUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\bin\${EXE}"'
FunctionEnd

; A self-update starts this installer and then ends the running program, which takes a moment:
; wait until its executable can be replaced before touching any file.
Function WaitForRunningProgram
  IfFileExists "$INSTDIR\bin\${EXE}" 0 done
  StrCpy $0 0
  retry:
    ClearErrors
    Rename "$INSTDIR\bin\${EXE}" "$INSTDIR\bin\${EXE}.old"
    IfErrors 0 released
    IntOp $0 $0 + 1
    IntCmp $0 40 ask
    Sleep 250
    Goto retry
  ask:
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Please close ${PRODUCT} to continue." IDRETRY again
    Abort
  again:
    StrCpy $0 0
    Goto retry
  released:
    Delete "$INSTDIR\bin\${EXE}.old"
  done:
FunctionEnd

Section "${PRODUCT}" SecMain
  SectionIn RO
  Call WaitForRunningProgram

  ; An upgrade replaces the whole program folder, so no library of an older version stays behind.
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\plugins"
  RMDir /r "$INSTDIR\translations"

  SetOutPath "$INSTDIR"
  File /r "${STAGING}\*.*"

  WriteUninstaller "$INSTDIR\uninstall.exe"
  SetOutPath "$INSTDIR\bin"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\bin\${EXE}" "" "$INSTDIR\bin\${EXE}" 0

  WriteRegStr HKLM "${INSTDIR_KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bin\${EXE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Only what the installer put there goes: the user's data lives in the profile, not here, and
; the folder itself is removed only when nothing else is left in it.
Section "Uninstall"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  RMDir /r "$INSTDIR\bin"
  RMDir /r "$INSTDIR\plugins"
  RMDir /r "$INSTDIR\translations"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\NOTICES.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  RMDir "$PROGRAMFILES64\${PUBLISHER}"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "${INSTDIR_KEY}"
  DeleteRegKey /ifempty HKLM "Software\${PUBLISHER}"
SectionEnd
