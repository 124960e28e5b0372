# The upper folder's library links the lower one's: allowed.
zolm_target_link(upper zolm_upper lower zolm_lower)
