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
zolm_folder(views platform shared player widgets devicedb song audiofiles pluginhost engine controls content)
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
