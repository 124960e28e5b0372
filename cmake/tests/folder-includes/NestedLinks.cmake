# The upper folder's top part links its bottom part and the lower folder's library: allowed.
zolm_target_link(upper/top zolm_top upper/bottom zolm_bottom)
zolm_target_link(upper/top zolm_top lower zolm_lower)
