# The lower folder's library links the upper one's: a link against the lines.
zolm_target_link(upper zolm_upper lower zolm_lower)
zolm_target_link(lower zolm_lower upper zolm_upper)
