// placeholder for a library whose classes have not landed yet
