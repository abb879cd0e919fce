namespace kavrim::cli {}
