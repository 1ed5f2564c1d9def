; The Windows installer of BLACK JACK, built by scripts/windows.sh with NSIS (makensis):
;   makensis -DVERSION=1.0.2 -DSTAGE=<the zip's folder> -DICON=<blackjack.ico>
;            -DOUTFILE=<setup.exe> -DFILES=<install list> -DUNFILES=<uninstall list>
;            -DUNFOLDERS=<folder list> -DSIZE_KB=<size> installer.nsi
; STAGE holds exactly what the zip holds; FILES, UNFILES and UNFOLDERS are the File, Delete
; and RMDir lines for it, written by the script from the same folder, so that the
; uninstaller removes every file it put there and nothing else, and a folder only when it
; is left empty.
;
; It installs for the user who runs it, without administrator rights, into
; %LOCALAPPDATA%\Programs\BLACK JACK; it makes a Start-menu shortcut that starts the game in
; its own folder (the game reads its pictures and sounds from the current folder), and an
; entry in the installed-apps list (HKCU ... \Uninstall\BlackJack). Its pages are in
; Japanese where Windows is, in English elsewhere. /S installs silently (/D=FOLDER, last,
; chooses another folder); the uninstaller takes /S too. Installing over an installed copy
; removes that copy first. The record (HKCU\Software\BJ) is the player's: it stays.
;
; Neither changes a file while the game runs (it holds a named mutex for its life, and its
; table's window has its caption): they ask the player to close it (Retry / Cancel), and
; silently wait up to GAME_WAIT_S seconds and then fail with exit code 2, the installed copy
; as it was. The installer writes only into a folder that is new, empty or this game's own
; (the folder its uninstall entry names); any other is refused. The uninstaller removes the
; program first and stops there if it cannot; it drops the entry, the shortcut and itself
; only once every file it installed is gone, and otherwise fails with exit code 2, still
; listed and still able to uninstall.

Unicode true
; A 64-bit program: it runs where the game runs, and under a 64-bit Wine.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
; A file that cannot be written (a program holding it) stops the install instead of being
; skipped: silently too, where skipping is the default.
AllowSkipFiles off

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
!insertmacro Required UNFOLDERS
!insertmacro Required SIZE_KB

!define PRODUCT "BLACK JACK"
!define PUBLISHER "The BLACK JACK developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\BlackJack"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; What shows that the game runs: the mutex it holds (app/runningmark.h), or, for a copy too
; old to hold it, the table's window by its caption.
!define RUNNING_MUTEX "Local\BlackJack.Running"
!define TABLE_CAPTION "BLACK JACK Ver.1.02 by Tovrik"
!define GAME_WAIT_S 10

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
; A copy installed before goes to the same folder again.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartGame

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE FolderPageLeave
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
LangString GameRunning ${LANG_ENGLISH} "BLACK JACK is running. Close the game, then choose Retry."
LangString GameRunning ${LANG_JAPANESE} "BLACK JACK が起動しています。ゲームを終了してから［再試行］を選んでください。"
LangString FolderNotOurs ${LANG_ENGLISH} "$INSTDIR already holds other files. Choose a new or empty folder."
LangString FolderNotOurs ${LANG_JAPANESE} "$INSTDIR には既に他のファイルがあります。新しいフォルダーか空のフォルダーを選んでください。"
LangString OldNotRemoved ${LANG_ENGLISH} "The installed BLACK JACK could not be removed; it is left as it was. Close the game and run the setup again."
LangString OldNotRemoved ${LANG_JAPANESE} "インストール済みの BLACK JACK を削除できなかったため、そのままにしました。ゲームを終了してからもう一度セットアップを実行してください。"
LangString FilesInUse ${LANG_ENGLISH} "Some files of BLACK JACK could not be removed; it stays installed. Close the game and uninstall again."
LangString FilesInUse ${LANG_JAPANESE} "BLACK JACK の一部のファイルを削除できなかったため、アンインストールしていません。ゲームを終了してからもう一度アンインストールしてください。"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "Copyright (C) 2026 ${PUBLISHER}"

; Until no copy of the game runs: Retry / Cancel, or silently a wait of GAME_WAIT_S seconds.
; Cancel, or the end of the wait, ends the program with exit code 2 before it changes
; anything.
!macro WaitForGameToClose UN
Function ${UN}WaitForGameToClose
    StrCpy $R9 0
    ${Do}
        System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${RUNNING_MUTEX}") p .R0'
        ${If} $R0 != 0
            System::Call 'kernel32::CloseHandle(p R0)'
        ${Else}
            System::Call 'user32::FindWindowW(p 0, w "${TABLE_CAPTION}") p .R0'
            ${IfThen} $R0 == 0 ${|} Return ${|}
        ${EndIf}
        ${If} ${Silent}
            ${If} $R9 >= ${GAME_WAIT_S}0
                SetErrorLevel 2
                Quit
            ${EndIf}
            IntOp $R9 $R9 + 1
            Sleep 100
        ${Else}
            MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(GameRunning)" IDRETRY retry
            SetErrorLevel 2
            Quit
            retry:
        ${EndIf}
    ${Loop}
FunctionEnd
!macroend
!insertmacro WaitForGameToClose ""
!insertmacro WaitForGameToClose "un."

; $R0: 1 when the installer may write into $INSTDIR: a folder that does not exist yet, an
; empty one, or the one the uninstall entry names (this game's, to be replaced).
Function CheckFolder
    ${DirState} "$INSTDIR" $R0
    ${If} $R0 == 1
        ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
        ${If} $R1 == ""
        ${OrIf} $R1 != $INSTDIR
            StrCpy $R0 0
            Return
        ${EndIf}
    ${EndIf}
    StrCpy $R0 1
FunctionEnd

Function FolderPageLeave
    Call CheckFolder
    ${If} $R0 != 1
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(FolderNotOurs)"
        Abort
    ${EndIf}
FunctionEnd

Function .onInit
    Call WaitForGameToClose
FunctionEnd

Function un.onInit
    Call un.WaitForGameToClose
FunctionEnd

Function StartGame
    ; Started as the shortcut starts it: in the program's folder.
    SetOutPath "$INSTDIR"
    Exec '"$INSTDIR\blackjack.exe"'
FunctionEnd

Section "Install"
    SetShellVarContext current
    ; Asked again here: silently the folder is known only now, and the game may have been
    ; started while the pages were shown.
    Call CheckFolder
    ${If} $R0 != 1
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(FolderNotOurs)" /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    Call WaitForGameToClose

    ; An installed copy (of this or an older version) is removed first, so that no file of
    ; it stays behind; its uninstaller runs in place (_?=) and is waited for. One that fails
    ; has left that copy whole, and it stays so.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\uninstall.exe"
        ClearErrors
        ExecWait '"$0\uninstall.exe" /S _?=$0' $1
        ${If} ${Errors}
        ${OrIf} $1 != 0
            MessageBox MB_OK|MB_ICONSTOP "$(OldNotRemoved)" /SD IDOK
            SetErrorLevel 2
            Quit
        ${EndIf}
        Delete "$0\uninstall.exe"
        RMDir "$0"
    ${EndIf}

    ; The uninstaller and the entry come first: an install that stops on a file it cannot
    ; write leaves a copy that is listed and can be removed.
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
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

    !include "${FILES}"

    ; The working folder of the shortcut is the output folder at this point.
    SetOutPath "$INSTDIR"
    CreateShortCut "${SHORTCUT}" "$INSTDIR\blackjack.exe" "" "$INSTDIR\blackjack.exe" 0 \
        SW_SHOWNORMAL "" "$(ShortcutComment)"
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    ; The program first: while a copy the check above did not see runs, it cannot go, and
    ; then nothing goes.
    ClearErrors
    Delete "$INSTDIR\blackjack.exe"
    ${IfNot} ${Errors}
        ; Exactly the files the installer wrote (a file that is not there is no error).
        !include "${UNFILES}"
    ${EndIf}
    ${If} ${Errors}
        MessageBox MB_OK|MB_ICONSTOP "$(FilesInUse)" /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
    Delete "${SHORTCUT}"
    Delete "$INSTDIR\uninstall.exe"
    !include "${UNFOLDERS}"
    RMDir "$INSTDIR"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; HKCU\Software\BJ, the best record, is left as it is.
SectionEnd
