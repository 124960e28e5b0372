// Home page: the sections arrive as data blocks, each a call of D with the block name and
// the section's values row by row; the page function of that name builds the section. Values
// become text nodes, never markup, and only links of the content and web schemes are kept.

function zolmHighlight(element, on) {
  element.style.color = on ? "#f2a630" : "";
}

function D(block) {
  var show = window[block[0]];
  if (typeof show === "function") show(block);
}

// The rows of a block: arrays of `width` values from the second element on.
function zolmRows(block, width) {
  var rows = [];
  for (var i = 1; i + width <= block.length; i += width) rows.push(block.slice(i, i + width));
  return rows;
}

function zolmIsSafeLink(url) {
  return /^(https?|x-nerb|x-nerblib):/i.test(url);
}

function zolmLink(url, text) {
  var link = document.createElement("a");
  if (zolmIsSafeLink(url)) link.href = url;
  link.textContent = text;
  return link;
}

function zolmDetail(text) {
  var span = document.createElement("span");
  span.className = "detail";
  span.textContent = text;
  return span;
}

// Fills the list of the block's name with one item per row, or with `emptyText`.
function zolmFill(block, width, makeItem, emptyText) {
  var list = document.getElementById(block[0]);
  if (!list) return;
  while (list.firstChild) list.removeChild(list.firstChild);
  var rows = zolmRows(block, width);
  if (rows.length === 0) {
    var empty = document.createElement("li");
    empty.className = "empty";
    empty.textContent = emptyText;
    list.appendChild(empty);
    return;
  }
  for (var i = 0; i < rows.length; ++i) {
    var item = document.createElement("li");
    makeItem(item, rows[i]);
    list.appendChild(item);
  }
}

function announcements(block) {
  zolmFill(block, 3, function (item, row) {
    item.appendChild(zolmLink(row[0], row[1]));
    item.appendChild(zolmDetail(row[2]));
  }, "There is no news at the moment.");
}

function products(block) {
  zolmFill(block, 4, function (item, row) {
    item.appendChild(zolmLink(row[3], row[0]));
    item.appendChild(zolmDetail(row[1]));
    item.appendChild(zolmDetail(row[2]));
  }, "There are no featured products at the moment.");
}

function zolmPackageList(emptyText) {
  return function (block) {
    zolmFill(block, 3, function (item, row) {
      item.appendChild(zolmLink(row[0], row[1]));
      item.appendChild(zolmDetail(row[2]));
    }, emptyText);
  };
}

var featured_titles = zolmPackageList("There are no featured titles at the moment.");
var top_ten_songs = zolmPackageList("The list of top songs is not available.");
var top_ten_books = zolmPackageList("The list of top lessons is not available.");

// The link of a package that is not installed asks for its download instead of opening it.
var zolmPreviewLink = /^javascript:OnPreviewUninstalled\('((?:[^'\\]|\\.)*)'\);$/;

// The text of a quoted script string's body (the escapes the data blocks use).
function zolmUnescape(text) {
  return text.replace(/\\u([0-9a-fA-F]{4})|\\(.)/g, function (all, hex, single) {
    if (hex) return String.fromCharCode(parseInt(hex, 16));
    return single === "n" ? "\n" : single === "r" ? "\r" : single;
  });
}

function most_recently_played_play(block) {
  zolmFill(block, 3, function (item, row) {
    var preview = zolmPreviewLink.exec(row[0]);
    var link = zolmLink(preview ? "" : row[0], row[1]);
    if (preview) {
      var code = zolmUnescape(preview[1]);
      link.href = "#";
      link.onclick = function () { OnPreviewUninstalled(code); return false; };
    }
    item.appendChild(link);
    item.appendChild(zolmDetail(row[2]));
  }, "You have not played any titles yet.");
}

function showZOLMlogo(block) {
  var logo = document.getElementById("offline_logo");
  if (logo) logo.className = "";
}

function OnPreviewUninstalled(code) {
  if (window.external && typeof window.external.downloadPackage === "function") {
    window.external.downloadPackage(code);
  }
}
