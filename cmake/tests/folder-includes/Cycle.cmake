# Each folder may include the other: a cycle.
zolm_folder(lower upper)
zolm_folder(upper lower)
