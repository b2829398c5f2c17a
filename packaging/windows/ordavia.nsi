; The installer of ordavia for Windows, made by makensis (packaging/windows/make-setup.sh):
; for the user alone, without administrator rights, into the user's own
; programs folder, with Start-menu entries for the game and the quiz editor
; and an uninstaller listed under the user's installed programs. The
; uninstaller removes what the installer put there, by name, and leaves the
; player's own files and settings. Before it replaces or removes a program,
; each asks the player to end it where it runs (Windows keeps a running
; program's files); the installer asks before it puts an older version over
; a newer one. Where it cannot ask (/S), it ends with exit status 2 and
; changes nothing.
;
; Given with -D: VERSION (x.y.z), GAME_NAME and EDITOR_NAME (the Start-menu
; names), ICON, OUTFILE, SIZE_KB (the installed size), and INSTALL_FILES and
; UNINSTALL_FILES, the File and Delete/RMDir lines of the staged tree.

Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
SetDatablockOptimize on

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ordavia"
!define UNINSTALLER "uninstall.exe"
!define PUBLISHER "ordavia 開発チーム"

; What the installer and the uninstaller ask.
!define RUNNING_TEXT_1 "${GAME_NAME}のゲームか問題エディタ（または ordavia-dat）が起動しているため、そのファイルを"
!define RUNNING_TEXT_2 "できません。$\r$\n$\r$\n起動しているものをすべて終了してから、「再試行」を押して下さい。"
!define NEWER_TEXT_1 "${GAME_NAME}の新しいバージョン（"
!define NEWER_TEXT_2 "）がインストールされています。このバージョン（${VERSION}）をインストールすると、古いバージョンに戻ります。$\r$\n$\r$\n古いバージョンに置き換えますか？"
!define UNINSTALL_FAILED_TEXT "インストールされている${GAME_NAME}を削除できなかったため、インストールをやめました。"

Name "${GAME_NAME}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\ordavia"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${GAME_NAME} ${VERSION}"
Icon "${ICON}"
UninstallIcon "${ICON}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1041 "ProductName" "${GAME_NAME}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "FileDescription" "${GAME_NAME} ${VERSION} セットアップ"

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\ordavia.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Japanese"

; $R0 becomes 1 when FILE is there and a running program holds it: Windows
; lets nobody write to a running program's file.
!macro CHECK_IN_USE FILE
    ${If} ${FileExists} "${FILE}"
        ClearErrors
        FileOpen $R1 "${FILE}" a
        ${If} ${Errors}
            StrCpy $R0 1
        ${Else}
            FileClose $R1
        ${EndIf}
    ${EndIf}
!macroend

; Until no program of the installation in the folder $0 runs, the player
; is asked to end them; cancelled (or silent), the installer or uninstaller
; ends with nothing changed. DOING says what it would do to their files.
!macro WAIT_FOR_PROGRAMS PREFIX DOING
Function ${PREFIX}WaitForPrograms
    ${If} $0 == ""
        Return
    ${EndIf}
    retry:
    StrCpy $R0 0
    !insertmacro CHECK_IN_USE "$0\ordavia.exe"
    !insertmacro CHECK_IN_USE "$0\ordavia-editor.exe"
    !insertmacro CHECK_IN_USE "$0\ordavia-dat.exe"
    ${If} $R0 == 1
        MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${RUNNING_TEXT_1}${DOING}${RUNNING_TEXT_2}" /SD IDCANCEL IDRETRY retry
        SetErrorLevel 2
        Quit
    ${EndIf}
FunctionEnd
!macroend
!insertmacro WAIT_FOR_PROGRAMS "" "置き換え"
!insertmacro WAIT_FOR_PROGRAMS "un." "削除"

Function .onInit
    ; An older version over a newer one only when the player says so.
    ReadRegStr $1 HKCU "${UNINSTALL_KEY}" "DisplayVersion"
    ${If} $1 != ""
        ${VersionCompare} "$1" "${VERSION}" $2
        ${If} $2 == 1
            MessageBox MB_YESNO|MB_ICONQUESTION|MB_DEFBUTTON2 "${NEWER_TEXT_1}$1${NEWER_TEXT_2}" /SD IDNO IDYES older
            SetErrorLevel 2
            Quit
            older:
        ${EndIf}
    ${EndIf}
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    Call WaitForPrograms
FunctionEnd

Section
    SetShellVarContext current
    ; Programs started since the installer asked, here or in the chosen
    ; folder.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    Call WaitForPrograms
    StrCpy $0 "$INSTDIR"
    Call WaitForPrograms
    ; An earlier installation goes first, by its own uninstaller, so that
    ; nothing it had and this one has not stays behind. What the player
    ; made (saved results, settings) it leaves.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\${UNINSTALLER}"
        ClearErrors
        ExecWait '"$0\${UNINSTALLER}" /S _?=$0' $1
        ${If} ${Errors}
        ${OrIf} $1 != 0
            MessageBox MB_OK|MB_ICONSTOP "${UNINSTALL_FAILED_TEXT}" /SD IDOK
            SetErrorLevel 2
            Quit
        ${EndIf}
        Delete "$0\${UNINSTALLER}"
        RMDir "$0"
    ${EndIf}

    !include "${INSTALL_FILES}"
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\${UNINSTALLER}"

    CreateShortCut "$SMPROGRAMS\${GAME_NAME}.lnk" "$INSTDIR\ordavia.exe" "" "$INSTDIR\ordavia.exe" 0
    CreateShortCut "$SMPROGRAMS\${EDITOR_NAME}.lnk" "$INSTDIR\ordavia-editor.exe" "" "$INSTDIR\ordavia-editor.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${GAME_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ordavia.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Function un.onInit
    StrCpy $0 "$INSTDIR"
    Call un.WaitForPrograms
FunctionEnd

Section "Uninstall"
    SetShellVarContext current
    !include "${UNINSTALL_FILES}"
    Delete "$INSTDIR\${UNINSTALLER}"
    ; Folders go only when empty: what the player put in them stays.
    RMDir "$INSTDIR"
    RMDir "$LOCALAPPDATA\Programs"
    Delete "$SMPROGRAMS\${GAME_NAME}.lnk"
    Delete "$SMPROGRAMS\${EDITOR_NAME}.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
