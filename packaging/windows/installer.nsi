; The Windows installer of BLACK JACK, built by scripts/windows.sh with NSIS (makensis):
;   makensis -DVERSION=1.0.2 -DSTAGE=<the zip's folder> -DICON=<blackjack.ico>
;            -DOUTFILE=<setup.exe> -DFILES=<install list> -DUNFILES=<uninstall list>
;            -DSIZE_KB=<size> installer.nsi
; STAGE holds exactly what the zip holds; FILES and UNFILES are the File and Delete/RMDir
; lines for it, written by the script from the same folder, so that the uninstaller removes
; every file it put there and nothing else.
;
; It installs for the user who runs it, without administrator rights, into
; %LOCALAPPDATA%\Programs\BLACK JACK; it makes a Start-menu shortcut that starts the game in
; its own folder (the game reads its pictures and sounds from the current folder), and an
; entry in the installed-apps list (HKCU ... \Uninstall\BlackJack). Its pages are in
; Japanese where Windows is, in English elsewhere. /S installs silently (/D=FOLDER, last,
; chooses another folder); the uninstaller takes /S too. Installing over an installed copy
; removes that copy first. The record (HKCU\Software\BJ) is the player's: it stays.

Unicode true
; A 64-bit program: it runs where the game runs, and under a 64-bit Wine.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!macro Required NAME
    !ifndef ${NAME}
        !error "${NAME} must be defined (-D${NAME}=...)"
    !endif
!macroend
!insertmacro Required VERSION
!insertmacro Required STAGE
!insertmacro Required ICON
!insertmacro Required OUTFILE
!insertmacro Required FILES
!insertmacro Required UNFILES
!insertmacro Required SIZE_KB

!define PRODUCT "BLACK JACK"
!define PUBLISHER "The BLACK JACK developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\BlackJack"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; A copy installed before goes to the same folder again.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one a Windows of any other language gets.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString ShortcutComment ${LANG_ENGLISH} "Blackjack against the dealer"
LangString ShortcutComment ${LANG_JAPANESE} "ディーラーと勝負するブラックジャック"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

Function StartGame
    ; Started as the shortcut starts it: in the program's folder.
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\blackjack.exe"'
FunctionEnd

Section "Install"
    SetShellVarContext current
    ; An installed copy (of this or an older version) is removed first, so that no file of
    ; it stays behind; its uninstaller runs in place (_?=) and is waited for.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\uninstall.exe"
        ExecWait '"$0\uninstall.exe" /S _?=$0'
        Delete "$0\uninstall.exe"
        RMDir "$0"
    ${EndIf}

    !include "${FILES}"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The working folder of the shortcut is the output folder at this point.
    SetOutPath "$INSTDIR"
    CreateShortCut "${SHORTCUT}" "$INSTDIR\blackjack.exe" "" "$INSTDIR\blackjack.exe" 0 \
        SW_SHOWNORMAL "" "$(ShortcutComment)"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\blackjack.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    Delete "${SHORTCUT}"
    !include "${UNFILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; HKCU\Software\BJ, the best record, is left as it is.
SectionEnd
