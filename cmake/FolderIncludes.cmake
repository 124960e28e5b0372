# The folders each top folder's code may include (checked at configure time by
# cmake/CheckFolderIncludes.cmake). The lines go from the bottom up: a folder names only folders
# above its own line, so no two folders include each other. Test code (tests/, e2e/, fuzz/)
# is not held to them.

zolm_folder(platform)
zolm_folder(shared platform)
zolm_folder(player platform)
zolm_folder(widgets platform shared player)
zolm_folder(core platform)
zolm_folder(mixengine platform)
zolm_folder(audiofiles platform mixengine)
zolm_folder(synth platform)
zolm_folder(analysis)
zolm_folder(chordrules)
zolm_folder(devicedb platform shared player)
zolm_folder(song platform shared player core devicedb)
zolm_folder(pluginhost platform player devicedb song audiofiles)
zolm_folder(project platform song audiofiles pluginhost)
zolm_folder(engine platform shared player widgets core audiofiles song pluginhost)
zolm_folder(pluginsdk platform player)
zolm_folder(plugins platform shared player analysis chordrules devicedb mixengine song pluginhost pluginsdk)
zolm_folder(controls platform shared player pluginsdk)
zolm_folder(content platform shared audiofiles pluginsdk controls)
zolm_folder(views platform shared player widgets devicedb song audiofiles pluginhost engine content)
zolm_folder(app platform shared player widgets core song audiofiles pluginhost project engine controls content views)
zolm_folder(outside platform shared player pluginhost pluginsdk controls content app)
zolm_folder(reporter platform shared content app)
zolm_folder(Skins)
zolm_test_folder(bench)
zolm_test_folder(fuzz)

# Includes that wait for code to move. Each names the include and why it is still there; the
# check warns when one matches no include any more.

# The song model holds the live MIDI output, the chase, the input settings and the record-ready
# state of the engine's MIDI code; they leave once the engine implements a song-runtime
# interface the document forwards to.
zolm_include_exception(song/CVelmoDoc.h engine/midi/ChaseState.h "song runtime in the document")
zolm_include_exception(song/CVelmoDoc.h engine/midi/HostMidiOutput.h "song runtime in the document")
zolm_include_exception(song/CVelmoDoc.h engine/midi/InputSettings.h "song runtime in the document")
zolm_include_exception(song/CVelmoDocMidiInput.cpp engine/midi/RecordReadyBitmap.h "song runtime in the document")

# The video control resolves its source against the page by the content protocol's rules; it
# needs a resolving call on the fetcher interface (controls/host/ContentFetcher.h) to do without.
zolm_include_exception(controls/video/CNerbVideo.cpp content/pagecontrols/NerbContentFetcher.h "video source resolved by the content protocol")

# The track views still take the application's message caption, in-place editor, settings,
# temporary folder, track-view list and player position group; each needs an interface of the
# views' own that the application implements.
zolm_include_exception(views/ui/CRepeatDlg.cpp app/AppStrings.h "the application's message caption")
zolm_include_exception(views/ui/CRepeatDlg.cpp app/AppWidgetTexts.h "the application's texts for the repeat dialog")
zolm_include_exception(views/ui/CTrkBlkViewEditing.cpp app/AppStrings.h "the application's message caption")
zolm_include_exception(views/ui/CTrkBlkPane.h app/ui/controls/CInPlaceEdit.h "the application's in-place editor")
zolm_include_exception(views/ui/CTrkBlkPane.cpp app/ui/controls/CInPlaceEdit.h "the application's in-place editor")
zolm_include_exception(views/ui/CTrkBlkPaneEditing.cpp app/ui/controls/CInPlaceEdit.h "the application's in-place editor")
zolm_include_exception(views/ui/columns/internal/SharedColumnEditor.h app/ui/controls/CInPlaceEdit.h "the application's in-place editor")
zolm_include_exception(views/ui/TrackViewCommands.h app/ui/ITrackViews.h "the application's list of track views")
zolm_include_exception(views/ui/dialogs/CPluginEditLink.cpp app/settings/TempFolder.h "the application's temporary folder")
zolm_include_exception(views/ui/dialogs/CRecPlaySettingsDlg.h app/settings/AppSettings.h "the application's settings")
zolm_include_exception(views/ui/dialogs/CRemoteControlDlg.h app/settings/AppSettings.h "the application's settings")
zolm_include_exception(views/ui/dialogs/CRecPlaySettingsDlg.cpp app/ui/controls/CPlayerPositionGroup.h "the application's player position group")
