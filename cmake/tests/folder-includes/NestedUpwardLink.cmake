# The upper folder's bottom part links its top part: a link against the lines one level down.
zolm_target_link(upper/top zolm_top upper/bottom zolm_bottom)
zolm_target_link(upper/bottom zolm_bottom upper/top zolm_top)
