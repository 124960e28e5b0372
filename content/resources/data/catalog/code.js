// Library and navigator pages: small helpers shared by both.
function zolmToggle(id) {
  var element = document.getElementById(id);
  if (element) {
    element.style.display = element.style.display === "none" ? "" : "none";
  }
  return false;
}
