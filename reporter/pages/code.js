function swap_display_states(a, b) {
  var first = document.getElementById(a), second = document.getElementById(b);
  var shown = first.style.display;
  first.style.display = second.style.display;
  second.style.display = shown;
}
function hasClass(e, name) { return (' ' + e.className + ' ').indexOf(' ' + name + ' ') >= 0; }
function addClass(e, name) { if (!hasClass(e, name)) e.className = (e.className ? e.className + ' ' : '') + name; }
function removeClass(e, name) {
  e.className = (' ' + e.className + ' ').replace(' ' + name + ' ', ' ').replace(/^\s+|\s+$/g, '');
}
function expose_dump(index) {
  var blocks = document.getElementById('dumps_here').children;
  for (var i = 0; i < blocks.length; ++i) {
    if (i === index && !hasClass(blocks[i], 'open')) addClass(blocks[i], 'open');
    else removeClass(blocks[i], 'open');
  }
}
function set_check_state(collection, state) {
  for (var i = 0; i < collection.length; ++i) collection[i].checked = state;
}
function content_entry(a) {
  var index = a[1], title = a[2], artist = a[3];
  document.write('<tr><td><input type="checkbox" name="install" id="install' + index + '" checked /></td><td>' +
                 title + (artist ? '<br /><small>' + artist + '</small>' : '') + '</td></tr>');
}
function data_dump(a) {
  document.write('<div class="data_dump"><a href="javascript:expose_dump(' + a[1] + ')">' + a[2] +
                 '</a><pre id="dump' + a[1] + '"></pre></div>');
}
function D(a) {
  var f = window[a[0]];
  if (typeof f === 'function') f(a); else document.write(a.join(' '));
}
