/*
 * Supplies the page's side of the controls as one JavaScript text and wraps it as a web engine
 * script. At run time the script waits for the channel promise, reads the class ids from the
 * container's object and scans the document; until then its observer's scans return at once. Each
 * matching object gets a key and goes to the container through declare, which answers later with
 * an adapter or null. The boxes travel separately through place, under the same page token, when
 * their text differs from the last one sent or a declaration has been answered.
 * PageControlClassList prepares the ids the script compares.
 */
#include "content/pagecontrols/PageControlScript.h"

#include <QStringList>

namespace pagehost {

namespace {

// %1: the promise of the page's channel client; %2: the container's object in it, whose
// property "classes" holds the class ids (upper case, without braces) as the page connects.
// The objects are replaced once the channel is up, so that a page sees the classes
// registered when it loads.
constexpr char kScript[] = R"(
(function () {
  'use strict';
  if (location.protocol !== 'x-nerb:' && location.protocol !== 'x-nerblib:') return;
  var classes = [];
  var token = 'd' + Math.random().toString(36).slice(2) + Date.now().toString(36);
  var serial = 0, entries = [], bridge = null, scheduled = false, sent = null;

  function classOf(object) {
    var match = /^\s*clsid:\{?([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12})\}?\s*$/i
        .exec(object.getAttribute('classid') || '');
    return match && classes.indexOf(match[1].toUpperCase()) >= 0 ? match[1].toUpperCase() : null;
  }
  function cssLength(text) { return /^\d+$/.test(text) ? text + 'px' : text; }

  function replace(object) {
    var classId = classOf(object);
    if (!classId) return;
    var params = [];
    for (var child = object.firstElementChild; child; child = child.nextElementSibling)
      if (child.tagName === 'PARAM') params.push([String(child.getAttribute('name') || ''), String(child.getAttribute('value') || '')]);
    var holder = document.createElement('div');
    if (object.id) holder.id = object.id;
    if (object.className) holder.className = object.className;
    holder.style.cssText = 'display:inline-block;' + object.style.cssText;
    if (object.getAttribute('width') && !object.style.width) holder.style.width = cssLength(object.getAttribute('width'));
    if (object.getAttribute('height') && !object.style.height) holder.style.height = cssLength(object.getAttribute('height'));
    var entry = { key: 'pc' + (++serial), element: holder, sizeless: [!holder.style.width, !holder.style.height] };
    entry.declaration = JSON.stringify({ key: entry.key, classid: 'clsid:' + classId, params: params });
    holder.setAttribute('data-zolm-control', entry.key);
    object.replaceWith(holder);
    entries.push(entry);
    if (window.ResizeObserver) new ResizeObserver(report).observe(holder);
    declare(entry);
  }

  function declare(entry) {
    bridge.declare(token, entry.declaration, function (adapter) {
      if (adapter) {
        // An object the page gives no size has the control's own, as a browser gives it.
        if (entry.sizeless[0]) entry.element.style.width = adapter.extent[0] + 'px';
        if (entry.sizeless[1]) entry.element.style.height = adapter.extent[1] + 'px';
        mirror(entry.element, adapter);
      }
      sent = null;  // the new control is placed with the next report
      report();
    });
  }

  function mirror(element, adapter) {
    var values = Object.assign({}, adapter.values);
    adapter.valuesChanged.connect(function () { values = Object.assign({}, adapter.values); });
    adapter.members.forEach(function (member) {
      if (member.kind === 'property') {
        Object.defineProperty(element, member.name, {
          configurable: true,
          get: function () { return values[member.name]; },
          set: function (value) {
            values[member.name] = value;
            adapter.put(member.name, value, function (answer) { values = Object.assign({}, answer.values); });
          }
        });
      } else {
        element[member.name] = function () {
          var args = Array.prototype.slice.call(arguments);
          return new Promise(function (resolve, reject) {
            adapter.call(member.name, args, function (answer) {
              if (answer.result < 0) reject(new Error('call failed: ' + answer.result)); else resolve(answer.value);
            });
          });
        };
      }
    });
  }

  function boxes() {
    return JSON.stringify(entries.filter(function (e) { return e.element.isConnected; }).map(function (e) {
      var r = e.element.getBoundingClientRect();
      return { key: e.key, x: r.left, y: r.top, width: r.width, height: r.height };
    }));
  }
  // Sends the boxes when they changed; events ask at once, and every frame looks again, since
  // a placeholder may move when the layout around it changes without an event.
  function report() {
    if (!bridge || scheduled) return;
    scheduled = true;
    setTimeout(function () {
      scheduled = false;
      var now = boxes();
      if (now !== sent) { sent = now; bridge.place(token, now); }
    }, 0);
  }
  function everyFrame() { report(); requestAnimationFrame(everyFrame); }

  function scan(root) {
    if (!bridge) return;  // the whole document is scanned once the channel is up
    if (root.tagName === 'OBJECT') { replace(root); return; }
    if (root.querySelectorAll) Array.prototype.forEach.call(root.querySelectorAll('object'), replace);
  }
  function start() {
    new MutationObserver(function (changes) {
      changes.forEach(function (change) { Array.prototype.forEach.call(change.addedNodes, scan); });
      report();
    }).observe(document.documentElement, { childList: true, subtree: true, attributes: true, characterData: true });
    window.addEventListener('scroll', report, true);
    window.addEventListener('resize', report);
    window.addEventListener('load', report);
    if (!window.%1) return;
    window.%1.then(function (client) {
      bridge = client.objects['%2'] || null;
      if (!bridge) return;
      classes = bridge.classes || [];
      scan(document);
      everyFrame();
    });
  }
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start); else start();
})();
)";

} // namespace

// The script ends at once on a page whose protocol is neither x-nerb: nor x-nerblib:. Elsewhere it
// numbers the placeholders as it makes them: the first matching object becomes pc1, the next pc2,
// and an object of an unlisted class stays as it is and uses up no number. The class list is read
// once per load, so a change to it counts from the next load.
QWebEngineScript PageControlScript() {
  QWebEngineScript script;
  script.setName(QStringLiteral("zolm-page-controls"));
  // The document is still loading here, so the script puts its start off until DOMContentLoaded.
  // The channel promise must be on window by then: start looks for it once and does not try again.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  // Page script has to see the properties and methods put on the placeholders, and the script has
  // to see the page's channel promise. In an isolated world neither would be visible to the other.
  script.setWorldId(QWebEngineScript::MainWorld);
  // Boxes are measured against the viewport of the frame the script runs in, so those of a
  // subframe would not be positions in the view.
  script.setRunsOnSubFrames(false);
  // Both markers are replaced in one pass, so a name is not itself searched for markers. Any other
  // percent sign followed by a digit in the script text would be taken for a marker too.
  script.setSourceCode(QString::fromLatin1(kScript).arg(QLatin1String(kChannelPromiseName), QLatin1String(kContainerObjectName)));
  return script;
}

// The script upper-cases the id it finds in classid and looks it up with indexOf, which is
// case-sensitive; an id left in lower case here would never match.
QStringList PageControlClassList(const std::vector<CLSID>& classes) {
  QStringList ids;
  for (const CLSID& clsid : classes) {
    const std::string text = com::GuidToString(clsid);
    // Drops the first and last character, the braces: 38 characters become the 36 that the
    // script's pattern captures.
    ids.push_back(QString::fromStdString(text.substr(1, text.size() - 2)).toUpper());
  }
  return ids;
}

} // namespace pagehost
