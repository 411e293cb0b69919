// Animal assets and the catalog.
