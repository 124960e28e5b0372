# The upper folder's two parts may include each other: a cycle one level down.
zolm_folder(lower)
zolm_folder(upper lower)
zolm_subfolder(upper bottom top)
zolm_subfolder(upper top bottom)
