# The upper folder's parts have lines, but its top part has none.
zolm_folder(lower)
zolm_folder(upper lower)
zolm_subfolder(upper bottom)
