; The Windows installer, made by tools/windows with Debian's NSIS:
;   makensis -DVERSION=1.0.0 -DSTAGE=folder -DICON=brenol.ico -DSIZE_KB=5000 \
;            -DPICTURES=build/installer -DOUTFILE=setup.exe brenol.nsi
; STAGE holds what the zip holds, and files.nsh beside it the lines that install and remove
; exactly those files; SIZE_KB is their size. PICTURES holds the installer's own pictures,
; drawn by tools/assets.
; Silent (/S), it takes the defaults; /NODESKTOPSHORTCUT then declines the desktop's.
; For every user of the machine (Program Files, the common Start menu and desktop), with an
; uninstaller that Windows lists and that takes away what was put there and nothing else.

; A 64-bit installer, for a 64-bit game: it runs where the game runs, and under Wine without
; its 32-bit half.
Target amd64-unicode
SetCompressor /SOLID lzma
; The installed files get the time they are installed, not the build's: the same commit
; makes the same installer.
SetDateSave off
RequestExecutionLevel admin
ManifestDPIAware true

!define APP "Brenol"
; The project's home, as its metainfo and Debian's control name it.
!define HOME_PAGE "https://github.com/brenol/brenol"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${APP}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"

!include "MUI2.nsh"
!include "x64.nsh"
!include "FileFunc.nsh"
!include "Sections.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEFINISHPAGE_BITMAP "${PICTURES}\Side.bmp"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${PICTURES}\Header.bmp"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Run ${APP}"
!define MUI_FINISHPAGE_RUN_FUNCTION RunGame

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 The Brenol developers, MIT License"
VIAddVersionKey "CompanyName" "The Brenol developers"

!include "${STAGE}\..\files.nsh"

Function .onInit
  SetShellVarContext all
  SetRegView 64
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${APP} needs 64-bit Windows."
    Abort
  ${EndIf}
  Call DeclineShortcutIfAsked
FunctionEnd

; Through Explorer, so that the game runs as the player rather than as the administrator the
; installer runs as.
Function RunGame
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\brenol.exe"'
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section "${APP}"
  SectionIn RO
  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\brenol.exe" "" "$INSTDIR\brenol.exe" 0

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Brenol developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "URLInfoAbout" "${HOME_PAGE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "HelpLink" "${HOME_PAGE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brenol.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; The game's files and the uninstaller just written, in KiB.
  ${GetSize} "$INSTDIR" "/M=uninstall.exe /S=0B /G=0" $0 $1 $2
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  IntOp $0 $0 + ${SIZE_KB}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Desktop shortcut" DesktopShortcut
  CreateShortCut "$DESKTOP\${APP}.lnk" "$INSTDIR\brenol.exe" "" "$INSTDIR\brenol.exe" 0
SectionEnd

; /NODESKTOPSHORTCUT on the command line: the desktop's shortcut unticked. After the
; sections, whose names it uses.
Function DeclineShortcutIfAsked
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NODESKTOPSHORTCUT" $1
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${DesktopShortcut}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\${APP}.lnk"
  Delete "$DESKTOP\${APP}.lnk"
  !insertmacro RemoveFiles
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: a file the player put there stays, and so does its folder.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
