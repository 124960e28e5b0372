# The upper folder may include the lower one; inside the upper folder, the top part may include
# the bottom part.
zolm_folder(lower)
zolm_folder(upper lower)
zolm_subfolder(upper bottom)
zolm_subfolder(upper top bottom)
