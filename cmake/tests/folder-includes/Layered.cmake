# The upper folder may include the lower one.
zolm_folder(lower)
zolm_folder(upper lower)
