// Home page: marks the entry under the pointer.
function zolmHighlight(element, on) {
  element.style.color = on ? "#f2a630" : "";
}
