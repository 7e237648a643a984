// Data binding for the consent pages: the page's view model is filled from jsonDataFromFile.
var ko = { applyBindings: function (model, root) { root.dataset.bound = "true"; return model; } };
